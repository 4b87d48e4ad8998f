#pragma once
// Component-by-component division and multiplication of vectors, used wherever a scale is applied or
// taken back per axis (a zero component of the divisor gives that component's infinity or
// not-a-number, unchecked).
#include "Engine/Math/Vector.h"

namespace vosk::zarn {

template <class T, class Traits>
BaseVector3<T, Traits> componentWiseDiv(const BaseVector3<T, Traits>& a, const BaseVector3<T, Traits>& b) {
    return BaseVector3<T, Traits>(a.x / b.x, a.y / b.y, a.z / b.z);
}

template <class T, class Traits>
BaseVector3<T, Traits> componentWiseMult(const BaseVector3<T, Traits>& a, const BaseVector3<T, Traits>& b) {
    return BaseVector3<T, Traits>(a.x * b.x, a.y * b.y, a.z * b.z);
}

}  // namespace vosk::zarn

#pragma once
// The engine's 4x4 matrix: 16 elements, row-major (element of row r and column c at index
// 4r + c), points as row vectors multiplied from the left, translation in elements 12 to 14.

namespace vosk::zarn {

template <class T> class BaseMatrix4 {
public:
    T m[16];

    BaseMatrix4() = default;  // elements left unset

    T* data() { return m; }
    const T* data() const { return m; }

    T& operator[](int i) { return m[i]; }
    const T& operator[](int i) const { return m[i]; }
    T& operator()(int row, int column) { return m[4 * row + column]; }
    const T& operator()(int row, int column) const { return m[4 * row + column]; }

    bool operator==(const BaseMatrix4& b) const
    {
        for (int i = 0; i < 16; ++i)
            if (m[i] != b.m[i]) return false;
        return true;
    }

    // A shared identity matrix, built on first use; callers treat it as a constant.
    static const BaseMatrix4& getIdentity()
    {
        static const BaseMatrix4 identity = makeIdentity();
        return identity;
    }

private:
    static BaseMatrix4 makeIdentity()
    {
        BaseMatrix4 r;
        for (int i = 0; i < 16; ++i) r.m[i] = T(0);
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = T(1);
        return r;
    }
};

using Mat4 = BaseMatrix4<float>;

}  // namespace vosk::zarn

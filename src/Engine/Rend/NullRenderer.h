#pragma once
// The renderer choice: the server draws nothing and uses the null renderer.
namespace vosk::zarn::rend {

inline bool useNullDeviceRenderer = true;

}  // namespace vosk::zarn::rend

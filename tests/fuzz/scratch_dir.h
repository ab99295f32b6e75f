// The one scratch folder of a fuzzing process: made on first use under the system's
// temporary folder, removed with everything in it when the process ends normally
// (libFuzzer ends a bounded run through exit()). A run that crashes leaves it, beside
// the crash's own artifact.
#pragma once

#include <string>

namespace zelbar_fuzz {

class ScratchDir {
 public:
  // The process's scratch folder, named /tmp/zelbar-PREFIX-XXXXXX (under TMPDIR when
  // set), without a trailing slash; made on the first call, the prefix of later calls
  // is ignored. Aborts when no folder can be made: a fuzzer must not write elsewhere.
  static const std::string& path(const char* prefix);

 private:
  explicit ScratchDir(const char* prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string path_;
};

}  // namespace zelbar_fuzz

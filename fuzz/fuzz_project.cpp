// The readers of the program's own JSON files: project and calibration. Whatever the bytes, a read
// either fails with a message or gives a project whose writing reads back to the same project.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "document/calibration_file.h"
#include "document/project_file.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_project: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const ProjectReadResult project = ReadProjectFile(bytes);
  if (project.project.has_value() == !project.error.empty())
    Fail("a project read needs exactly one of value and error");
  if (project.project) {
    const std::string written = WriteProjectFile(*project.project);
    const ProjectReadResult again = ReadProjectFile(written);
    if (!again.project) Fail("a written project does not read back");
    if (WriteProjectFile(*again.project) != written) Fail("a written project reads back differently");
  }

  const CalibrationReadResult calibration = ReadCalibrationFile(bytes);
  if (calibration.calibration.has_value() == !calibration.error.empty()) {
    Fail("a calibration read needs exactly one of value and error");
  }
  if (calibration.calibration) {
    const CalibrationReadResult again = ReadCalibrationFile(WriteCalibrationFile(*calibration.calibration));
    if (!again.calibration || !(*again.calibration == *calibration.calibration)) {
      Fail("a written calibration reads back differently");
    }
  }
  return 0;
}

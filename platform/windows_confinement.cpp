// The confinement of a Windows process: the process mitigation policies that a running console
// program can set on itself. It gives up code made at run time, the extension points through
// which the system loads other modules into a process (AppInit DLLs, hooks, IMEs), images from
// remote shares or of low integrity (system images first), non-system fonts, and child
// processes. Each policy is asked for on its own: one that an older Windows refuses leaves the
// others in force.
#include <windows.h>

#include "platform/platform.h"

namespace saladorium::platform {

namespace {

// Asks for `policy` of kind `kind`; returns whether the system applied it.
template <typename Policy>
bool apply(PROCESS_MITIGATION_POLICY kind, Policy policy) {
  return SetProcessMitigationPolicy(kind, &policy, sizeof policy) != 0;
}

}  // namespace

bool confine() {
  PROCESS_MITIGATION_DYNAMIC_CODE_POLICY dynamic_code{};
  dynamic_code.ProhibitDynamicCode = 1;
  PROCESS_MITIGATION_EXTENSION_POINT_DISABLE_POLICY extension_points{};
  extension_points.DisableExtensionPoints = 1;
  PROCESS_MITIGATION_IMAGE_LOAD_POLICY image_load{};
  image_load.NoRemoteImages = 1;
  image_load.NoLowMandatoryLabelImages = 1;
  image_load.PreferSystem32Images = 1;
  PROCESS_MITIGATION_FONT_DISABLE_POLICY fonts{};
  fonts.DisableNonSystemFonts = 1;
  PROCESS_MITIGATION_CHILD_PROCESS_POLICY child_processes{};
  child_processes.NoChildProcessCreation = 1;
  // Every policy is asked for, whatever became of the ones before it.
  bool applied = apply(ProcessDynamicCodePolicy, dynamic_code);
  applied = apply(ProcessExtensionPointDisablePolicy, extension_points) && applied;
  applied = apply(ProcessImageLoadPolicy, image_load) && applied;
  applied = apply(ProcessFontDisablePolicy, fonts) && applied;
  applied = apply(ProcessChildProcessPolicy, child_processes) && applied;
  return applied;
}

}  // namespace saladorium::platform

#pragma once

#include "app/app_port.hpp"
#include "commands/clipboard/clipboard_port.hpp"
#include "commands/command_rows.hpp"
#include "dialog/dialog_port.hpp"
#include "launch/launch_requests.hpp"
#include "recovery/recovery_copy.hpp"

namespace markleaf::bridge {

// The platform pieces command bodies are written against; each adapter set
// (GTK, or the fakes in tests) fills it. Every port outlives the table.
struct ShellPorts {
  app::AppPort& app;
  dialog::DialogPort& dialog;
  commands::ClipboardPort& clipboard;
  commands::CaptureRunner capture;
  launch::LaunchQueue& launch_requests;
  recovery::RecoveryCopy& recovery_copy;
};

}  // namespace markleaf::bridge

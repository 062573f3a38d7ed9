#pragma once

// The five working command bodies, for the dispatcher's table. Each answers a
// bridge::CommandOutcome; bytes results are JSON arrays of integers 0-255.
//   capture_screenshot   worker thread (blocks until the user is done)
//   read_clipboard_png   main thread
//   write_clipboard_png  main thread
//   save_image_to_folder main thread
//   read_text_file       main thread

#include "commands/capture/capture_screenshot.hpp"
#include "commands/clipboard/clipboard_commands.hpp"
#include "commands/files/read_text_file.hpp"
#include "commands/files/save_image_to_folder.hpp"

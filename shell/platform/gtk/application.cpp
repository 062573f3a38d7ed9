// Implements run: configuration on its own thread, then the GtkApplication
// with its menu, services (open panel, window state), the command dispatcher
// and the bridge, and the main window created hidden on activation.
#include "application.hpp"

#include "app_menu.hpp"
#include "app_origin.hpp"
#include "bridge/command_registry.hpp"
#include "bridge_transport.hpp"
#include "config/config_thread.hpp"
#include "config/user_dirs.hpp"
#include "file_chooser.hpp"
#include "first_frame.hpp"
#include "gobject_ptr.hpp"
#include "commands/gtk_capture.hpp"
#include "commands/gtk_clipboard_port.hpp"
#include "gtk_app_port.hpp"
#include "launch/command_line.hpp"
#include "launch/launch_requests.hpp"
#include "launch/pending_capture.hpp"
#include "launch_service.hpp"
#include "main_thread_runner.hpp"
#include "main_window.hpp"
#include "page_recovery.hpp"
#include "pending_capture_watch.hpp"
#include "recovery/recovery_copy.hpp"
#include "runtime/worker_pool.hpp"
#include "start_trace.hpp"
#include "web_view.hpp"
#include "window_state/window_state_file.hpp"
#include "window_state_service.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace markleaf::gtk {
namespace {

constexpr unsigned kWorkerThreads = 4;

// Everything that lives from start to exit, in the order it is built.
struct Shell {
  Shell(config::AppConfig app_config, GtkApplication* gtk_application, bool automation_session,
        bool start_capture_under_way)
      : config(std::move(app_config)),
        application(gtk_application),
        automation(automation_session),
        start_capture(std::make_shared<launch::PendingCapture>(start_capture_under_way ? launch::PendingCapture::under_way()
                                                                                       : launch::PendingCapture())),
        start_capture_wait(start_capture_under_way ? StartCapture::running : StartCapture::none),
        app_port(G_APPLICATION(gtk_application)),
        window_state(config::config_dir(config.identity.app_id, config::process_env()) /
                     window_state::kStateFileName),
        dispatcher(bridge::build_command_table({app_port, dialogs, clipboard,
                                                [this] { return capture_or_take_start_capture(); },
                                                launch_requests, recovery_copy}),
                   config.page_permissions, main_thread, workers),
        transport(dispatcher) {}

  // The page's first capture gets the one the launcher began, without
  // touching the window (shown once the picture is framed); every other
  // capture hides the window, runs the tool and brings the window back.
  bridge::CommandOutcome capture_or_take_start_capture() {
    if (auto taken = start_capture->claim()) return std::move(*taken);
    return capture_screenshot_blocking(window);
  }

  config::AppConfig config;
  GtkApplication* application;
  bool automation;
  // Shared with the thread that watches it, which may outlive the shell.
  std::shared_ptr<launch::PendingCapture> start_capture;
  StartCapture start_capture_wait;
  GtkAppPort app_port;
  FileChooserPort dialogs;
  GtkClipboardPort clipboard;
  WindowStateService window_state;
  MainThreadRunner main_thread;
  runtime::WorkerPool workers{kWorkerThreads};
  bridge::Dispatcher dispatcher;
  BridgeTransport transport;
  launch::LaunchQueue launch_requests;
  recovery::RecoveryCopy recovery_copy;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
};

void create_main_window_once(Shell& shell) {
  if (shell.window != nullptr) return gtk_window_present(shell.window);
  const auto env = config::process_env();
  const auto& app_id = shell.config.identity.app_id;
  trace_step("activate");
  shell.window = create_main_window(shell.application, shell.config.main_window);
  g_signal_connect_swapped(shell.window, "destroy", G_CALLBACK(+[](Shell* s) {
                             s->window = nullptr;
                             s->view = nullptr;
                           }),
                           &shell);
  shell.view = create_web_view({config::data_dir(app_id, env), config::cache_dir(app_id, env), shell.config.assets,
                                &shell.transport, shell.automation, app_url(shell.config.main_window.page)});
  recover_page_after_crashes(shell.view, [&shell] { return shell.window; }, shell.recovery_copy,
                             app_url(shell.config.main_window.page));
  trace_step("web view created");
  trace_page_timeline(shell.view);
  gtk_container_add(GTK_CONTAINER(shell.window), GTK_WIDGET(shell.view));
  gtk_widget_show(GTK_WIDGET(shell.view));
  shell.dialogs.set_parent(shell.window);
  // The window waits for the page's first screen, whose announcement is
  // listened for before the page starts loading.
  shell.window_state.restore_and_track(shell.window, shell.config.main_window.label, [&shell] {
    present_when_page_ready(shell.window, shell.view, shell.start_capture_wait);
  });
  webkit_web_view_load_uri(shell.view, app_url(shell.config.main_window.page).c_str());
  trace_step("page load started");
  gtk_widget_grab_focus(GTK_WIDGET(shell.view));
}

// File > Open Image…: the system's chooser, then the same way in as
// `markleaf FILE` while the app runs.
void choose_image_to_open(Shell& shell) {
  if (shell.view == nullptr) return;
  dialog::OpenDialogOptions options;
  options.title = "Open Image";
  options.filters = {{"Images", {"png", "jpg", "jpeg", "webp", "gif", "bmp", "PNG", "JPG", "JPEG", "WEBP", "GIF", "BMP"}}};
  shell.dialogs.show_open(options, [&shell](std::optional<std::vector<std::string>> paths) {
    if (!paths || paths->empty()) return;
    shell.launch_requests.push(launch::OpenFile{paths->front()});
    announce_launch_request(shell.view);
  });
}

gboolean quit_on_signal(gpointer application) {
  g_application_quit(G_APPLICATION(application));
  return G_SOURCE_CONTINUE;
}

// A file to open waits for the page, which takes it at its start or when
// told; a capture needs no window brought forward, as it hides the window.
void accept_start_request(Shell& shell, const launch::StartRequest& start) {
  const bool first_start = shell.window == nullptr;
  const auto request = launch::request_for(start, first_start);
  // The capture under way answers it; the window stays as that capture has it.
  if (request && !shell.launch_requests.push(*request)) {
    std::fprintf(stderr, "markleaf: a capture is already under way; dropped the request for another\n");
    return;
  }
  if (first_start || !request || std::holds_alternative<launch::OpenFile>(*request)) create_main_window_once(shell);
  if (request && !first_start) announce_launch_request(shell.view);
}

std::filesystem::path current_folder() {
  std::error_code unknown;
  auto folder = std::filesystem::current_path(unknown);
  return unknown ? std::filesystem::path() : folder;
}

int answer_at_once(const launch::ImmediateExit& exit) {
  std::fputs(exit.out.c_str(), stdout);
  std::fputs(exit.err.c_str(), stderr);
  return exit.status;
}

}  // namespace

int run(int argc, char** argv) {
  trace_step("main");
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto command_line = launch::parse_command_line(arguments, current_folder());
  if (const auto* exit = std::get_if<launch::ImmediateExit>(&command_line)) return answer_at_once(*exit);
  const auto& start = std::get<launch::StartRequest>(command_line);
  if (start.pending_capture) keep_pending_capture_to_ourselves(*start.pending_capture);

  config::AppConfig app_config = config::assemble_on_config_thread_or_exit(
      [] { return config::assemble_app_config(assets::embedded_entries()); });

  trace_step("configuration assembled");
  // A WebDriver session starts its own instance; it must not hand over to a
  // running one.
  const bool automation = start.automation;
  GObjectPtr<GtkApplication> application{gtk_application_new(
      app_config.identity.app_id.c_str(), automation ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_HANDLES_OPEN)};
  g_set_application_name(app_config.identity.product_name.c_str());
  // The window's X class ("Markleaf") comes from it, whatever the executable
  // is called; the menu entry's StartupWMClass names that class.
  g_set_prgname(app_config.identity.package_name.c_str());

  Shell shell(std::move(app_config), application.get(), automation, start.pending_capture.has_value());
  if (start.pending_capture) {
    watch_pending_capture(*start.pending_capture, shell.start_capture, [&shell] {
      trace_step("start-up capture ended");
      shell.start_capture_wait = StartCapture::ended;
      if (shell.view != nullptr) start_capture_ended(shell.view);
    });
  }
  g_signal_connect_swapped(application.get(), "startup", G_CALLBACK(+[](Shell* s) {
                             trace_step("startup");
                             install_app_menu(s->application, {[s] { return s->window; }, [s] { return s->view; },
                                                               [s] { choose_image_to_open(*s); }});
                           }),
                           &shell);
  g_signal_connect_swapped(application.get(), "activate", G_CALLBACK(+[](Shell* s) { create_main_window_once(*s); }),
                           &shell);
  g_signal_connect_swapped(application.get(), "shutdown", G_CALLBACK(+[](Shell* s) { s->window_state.save(); }),
                           &shell);
  LaunchService launches(
      G_APPLICATION(application.get()), start,
      [&shell](const launch::StartRequest& own) {
        if (const auto request = launch::request_for(own, true)) shell.launch_requests.push(*request);
      },
      [&shell](const launch::StartRequest& later) { accept_start_request(shell, later); });
  g_unix_signal_add(SIGINT, quit_on_signal, application.get());
  g_unix_signal_add(SIGTERM, quit_on_signal, application.get());

  // The command line has been read above; GApplication gets none of it, so
  // a first start activates (creates the window) as one without arguments.
  char* program_only[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  const int status = g_application_run(G_APPLICATION(application.get()), argc > 0 ? 1 : 0, program_only);
  return status != 0 ? status : shell.app_port.exit_status();
}

}  // namespace markleaf::gtk

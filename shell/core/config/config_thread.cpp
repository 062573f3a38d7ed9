/*
 * Runs configuration assembly on its own pthread with a kConfigThreadStack stack and blocks until
 * it ends. A Job on the caller's stack carries the callable in and the outcome out. run_job turns
 * any exception into a message, so none escapes the thread.
 */
#include "config/config_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace markleaf::config {
namespace {

struct Job {
  const std::function<AppConfig()>* assemble;
  std::optional<std::variant<AppConfig, std::string>> result;
};

void* run_job(void* data) {
  auto* job = static_cast<Job*>(data);
  try {
    job->result.emplace((*job->assemble)());
  } catch (const std::exception& error) {
    job->result.emplace(std::string(error.what()));
  } catch (...) {
    job->result.emplace(std::string("unknown failure"));
  }
  return nullptr;
}

}  // namespace

std::variant<AppConfig, std::string> assemble_on_config_thread(const std::function<AppConfig()>& assemble) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) throw ThreadCreationError();
  Job job{&assemble, std::nullopt};
  pthread_t thread;
  // Both calls feed one flag, so the attribute object is destroyed on every path before a failure
  // throws.
  const bool created = pthread_attr_setstacksize(&attributes, kConfigThreadStack) == 0 &&
                       pthread_create(&thread, &attributes, run_job, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!created) throw ThreadCreationError();
  // Joining before the read keeps the stack-held Job alive while the thread uses it and makes its
  // result visible here; run_job sets the result on every path, so the dereference has a value.
  pthread_join(thread, nullptr);
  return std::move(*job.result);
}

AppConfig assemble_on_config_thread_or_exit(const std::function<AppConfig()>& assemble) {
  std::variant<AppConfig, std::string> result;
  try {
    result = assemble_on_config_thread(assemble);
  } catch (const ThreadCreationError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::abort();
  }
  if (auto* message = std::get_if<std::string>(&result)) {
    std::fprintf(stderr, "markleaf: could not assemble the configuration: %s\n", message->c_str());
    std::exit(101);
  }
  return std::move(std::get<AppConfig>(result));
}

}  // namespace markleaf::config

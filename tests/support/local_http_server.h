// A local web server for opt-in tests of fetching: python3 -m http.server bound to 127.0.0.1
// over a temporary folder, started only when QW_HTTP_TESTS=1, stopped (and the folder removed)
// with the object. Its life is bounded: the server is killed after two minutes in any case.
#pragma once
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace qw::testing {

class LocalHttpServer {
 public:
  ~LocalHttpServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  bool Start() {
    const char* enabled = std::getenv("QW_HTTP_TESTS");
    if (!enabled || std::string(enabled) != "1") return false;
    std::random_device random;
    port_ = 20000 + static_cast<int>(random() % 20000);
    folder_ = std::filesystem::temp_directory_path() / ("qw_http_" + std::to_string(port_));
    std::filesystem::create_directories(folder_);
    pid_ = fork();
    if (pid_ == 0) {
      const std::string port = std::to_string(port_);
      const std::string folder = folder_.string();
      execlp("timeout", "timeout", "120", "python3", "-m", "http.server", port.c_str(), "--bind",
             "127.0.0.1", "--directory", folder.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Wait until it answers (at most 5 s).
    for (int i = 0; i < 50; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const std::string probe = "exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port_);
      if (std::system(("bash -c '" + probe + "' 2>/dev/null").c_str()) == 0) return true;
    }
    return false;
  }

  void AddFile(const std::string& name, const std::string& content) const {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }
  std::string Url(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
  }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path folder_;
};

}  // namespace qw::testing

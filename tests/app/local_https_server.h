// An HTTPS server on 127.0.0.1 for one test: a throw-away certificate made with certtool for
// the address, and tests/app/https_test_server.py serving the files the test puts in Root().
// Clients trust the certificate through CertificateFile() and nothing else.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The constructor writes a certtool template, makes a key and a self-signed certificate from it,
// starts the Python server and then polls for the port number the server writes to a file. The
// caller's folder is all that the two processes share: certificate, served files, port and request
// log all lie in it. When a step fails or the server is too slow, port_ stays 0, so a test checks
// Running() before it builds a Url(). The destructor ends the server and waits for it.
extern char** environ;

namespace qw::testing {

class LocalHttpsServer {
 public:
  explicit LocalHttpsServer(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directories(Root());
    std::ofstream(folder_ / "cert.cfg") << "cn = 127.0.0.1\nip_address = 127.0.0.1\n"
                                           "expiration_days = 2\nca\ntls_www_server\n"
                                           "signing_key\nencryption_key\ncert_signing_key\n";
    if (!Run({"certtool", "--generate-privkey", "--key-type=ecdsa", "--outfile",
              (folder_ / "key.pem").string()}) ||
        !Run({"certtool", "--generate-self-signed", "--load-privkey",
              (folder_ / "key.pem").string(), "--template", (folder_ / "cert.cfg").string(),
              "--outfile", CertificateFile()})) {
      return;
    }
    const std::string script = std::string(QW_SOURCE_DIR) + "/tests/app/https_test_server.py";
    pid_ = Spawn({"python3", script, "--cert", CertificateFile(), "--key",
                  (folder_ / "key.pem").string(), "--root", Root().string(), "--port-file",
                  (folder_ / "port").string(), "--log", (folder_ / "requests.log").string()});
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pid_ > 0 && std::chrono::steady_clock::now() < limit) {
      std::ifstream port(folder_ / "port");
      // A file that is absent or still empty fails the extraction and leaves port_ at 0, so the
      // next turn tries again until the 20 seconds are over.
      if (port >> port_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~LocalHttpsServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      // Reaping the child here leaves no zombie and means the server is gone before the test goes
      // on.
      waitpid(pid_, &status, 0);
    }
  }
  // A copy would hold the same pid_, and both destructors would signal it.
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  bool Running() const { return port_ > 0; }
  std::string CertificateFile() const { return (folder_ / "cert.pem").string(); }
  std::filesystem::path Root() const { return folder_ / "root"; }
  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  void Put(const std::string& name, const std::string& body) const {
    std::ofstream(Root() / name, std::ios::binary) << body;
  }
  // The paths asked for, in order.
  std::vector<std::string> Requests() const {
    // A log that does not exist yet gives an empty list.
    std::vector<std::string> lines;
    std::ifstream log(folder_ / "requests.log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

 private:
  // Returns 0 when nothing was started, which the callers' pid checks rely on.
  static pid_t Spawn(const std::vector<std::string>& arguments, bool quiet = false) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
      // The pointers borrow from the arguments, which must stay alive until the spawn call
      // returns.
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are the child's standard output and error; the server is started without
    // quiet and keeps the test's own.
    if (quiet) {
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
  }
  static bool Run(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments, true);
    if (pid <= 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal counts as failure, as does an exit code other than 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::filesystem::path folder_;
  pid_t pid_ = 0;
  int port_ = 0;
};

}  // namespace qw::testing

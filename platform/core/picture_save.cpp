// SPDX-License-Identifier: MIT
#include "platform/core/picture_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pixels/frame.h"
#include "platform/pixels/png_writer.h"
#include "platform/pixels/screen.h"

namespace platform {
namespace {

// How many pictures one second may name before saving gives up.
constexpr int kMaxSameSecond = 999;

bool is_folder(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The folder user-dirs.dirs gives as XDG_PICTURES_DIR: "$HOME/..." or an absolute path,
// in double quotes.
std::string configured_pictures_folder(const std::string& home) {
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = home.empty() ? "" : home + "/.config";
  if (config.empty()) return "";
  std::FILE* dirs = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
  if (!dirs) return "";
  const std::string key = "XDG_PICTURES_DIR=";
  std::string found;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, dirs)) {
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    if (!value.empty() && value[0] == '/') found = value;  // the last assignment counts
  }
  std::fclose(dirs);
  return found;
}

std::string current_folder() {
  std::vector<char> buffer(4096);
  if (getcwd(buffer.data(), buffer.size())) return buffer.data();
  return ".";
}

std::string describe(const char* what, const std::string& path, int error_number) {
  return std::string(what) + " " + path + ": " + (error_number ? std::strerror(error_number) : "write error");
}

// Writes the PNG into the open descriptor `fd` and closes it; errno tells a failure.
bool write_and_close(int fd, int scale) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  render_frame(screen(), pixels.data());
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return false;
  }
  errno = 0;
  bool ok = write_png(file, pixels.data(), kScreenWidth, kScreenHeight, scale);
  int saved = errno;
  if (std::fclose(file) != 0 && ok) ok = false, saved = errno;
  errno = saved;
  return ok;
}

enum class Written { kDone, kNameTaken, kFailed };

// Creates `path`, which must not exist yet, and writes the picture there.
Written write_new(const std::string& path, int scale, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const bool taken = errno == EEXIST;
    error = taken ? path + " exists" : describe("cannot create", path, errno);
    return taken ? Written::kNameTaken : Written::kFailed;
  }
  if (write_and_close(fd, scale)) return Written::kDone;
  error = describe("cannot write", path, errno);
  unlink(path.c_str());
  return Written::kFailed;
}

// Writes the picture beside `path` and then puts it in the place of what is there.
bool write_replacing(const std::string& path, int scale, std::string& error) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = describe("cannot create", temporary, errno);
    return false;
  }
  fchmod(fd, 0644);
  if (!write_and_close(fd, scale)) {
    error = describe("cannot write", temporary, errno);
    unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = describe("cannot replace", path, errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string pictures_folder() {
  const std::string home = environment("HOME");
  const std::string configured = configured_pictures_folder(home);
  if (is_folder(configured)) return configured;
  if (!home.empty() && is_folder(home + "/Pictures")) return home + "/Pictures";
  return current_folder();
}

bool write_screen_picture(const std::string& path, int scale, bool replace, std::string& error) {
  return replace ? write_replacing(path, scale, error) : write_new(path, scale, error) == Written::kDone;
}

std::string save_screen_in(const std::string& folder, std::time_t when, std::string& error) {
  std::tm local{};
  char stamp[32];
  if (!localtime_r(&when, &local) || std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0) {
    error = "the clock gives no date";
    return "";
  }
  const std::string base = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + "vertamo-" + stamp;
  for (int n = 1; n <= kMaxSameSecond; ++n) {
    const std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
    const Written written = write_new(path, 1, error);
    if (written == Written::kDone) return path;
    if (written == Written::kFailed) return "";
  }
  error = "too many pictures named " + base + "*.png";
  return "";
}

}  // namespace platform

// SPDX-License-Identifier: MIT
#include "platform/core/picture_save.h"

#include <fcntl.h>
#include <pwd.h>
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

// $HOME, else the home folder the user database gives.
std::string home_folder() {
  const std::string home = environment("HOME");
  if (!home.empty()) return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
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

std::string describe(const char* what, const std::string& path, int error_number) {
  return std::string(what) + " " + path + ": " + (error_number ? std::strerror(error_number) : "write error");
}

// The screen as PNG bytes, each pixel a `scale` x `scale` square.
bool render_png(int scale, std::string& bytes, std::string& error) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  render_frame(screen(), pixels.data());
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&data, &size);
  if (!memory) {
    error = std::string("cannot make the picture: ") + std::strerror(errno);
    return false;
  }
  std::string png_error;
  const bool made = write_png(memory, pixels.data(), kScreenWidth, kScreenHeight, scale, png_error);
  const bool closed = std::fclose(memory) == 0;
  if (made && closed) bytes.assign(data, size);
  std::free(data);
  if (made && closed) return true;
  error = "cannot make the picture: " + (png_error.empty() ? std::string("out of memory") : "libpng: " + png_error);
  return false;
}

// Writes all of `bytes` at the descriptor's offset; errno tells a failure.
bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the bytes to the open descriptor `fd`, makes them durable and closes it; errno
// tells a failure.
bool write_and_close(int fd, const std::string& bytes) {
  bool ok = write_all(fd, bytes) && fsync(fd) == 0;
  const int saved = errno;
  if (close(fd) != 0 && ok) return false;
  errno = saved;
  return ok;
}

enum class Written { kDone, kNameTaken, kFailed };

// Creates `path`, which must not exist yet, and writes the picture there.
Written write_new(const std::string& path, const std::string& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const bool taken = errno == EEXIST;
    error = taken ? path + " exists" : describe("cannot create", path, errno);
    return taken ? Written::kNameTaken : Written::kFailed;
  }
  if (write_and_close(fd, bytes)) return Written::kDone;
  error = describe("cannot write", path, errno);
  unlink(path.c_str());
  return Written::kFailed;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What a path is, when it is not a regular file.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The file that writing to `path` reaches: `path` itself, or the end of its symbolic
// links. Empty, with the reason, when that is no regular file (or a link to nothing).
// `info` is the file's when it exists; `exists` says whether it does.
std::string file_reached(const std::string& path, struct stat& info, bool& exists, std::string& reason) {
  exists = false;
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return path;
    reason = describe("cannot look at", path, errno);
    return "";
  }
  std::string target = path;
  if (S_ISLNK(info.st_mode)) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
      reason = path + " is a symbolic link to nothing";
      return "";
    }
    target = resolved;
    std::free(resolved);
    if (stat(target.c_str(), &info) != 0) {
      reason = describe("cannot look at", target, errno);
      return "";
    }
  }
  if (!S_ISREG(info.st_mode)) {
    reason = target == path ? path + " is " + kind_of(info.st_mode)
                            : path + " leads to " + target + ", " + kind_of(info.st_mode);
    return "";
  }
  exists = true;
  return target;
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A file of several names keeps them all: the picture is written over it in place,
// with its room taken first so that a full disk fails before anything is changed.
bool write_in_place(const std::string& path, const std::string& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = fd < 0 ? describe("cannot open", path, errno) : path + " is no longer a regular file";
    if (fd >= 0) close(fd);
    return false;
  }
  const int reserved = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
  if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
    close(fd);
    error = describe("cannot write", path, reserved);
    return false;
  }
  if (!write_all(fd, bytes) || ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    error = describe("cannot write", path, errno);
    close(fd);
    return false;
  }
  if (fsync(fd) != 0) {
    error = describe("cannot write", path, errno);
    close(fd);
    return false;
  }
  close(fd);
  return true;
}

// Writes the picture to a temporary file beside the file `path` reaches, with that
// file's mode (the umask's for a new one), makes it durable and then renames it over,
// so that a crash leaves the old picture or the new one, never a part.
bool write_replacing(const std::string& path, const std::string& bytes, std::string& error) {
  struct stat info;
  bool exists = false;
  const std::string target = file_reached(path, info, exists, error);
  if (target.empty()) return false;
  if (exists && info.st_nlink > 1) return write_in_place(target, bytes, error);
  const std::string folder = folder_of(target);
  std::string temporary = folder + "/.vertamo-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = describe("cannot create a file in", folder, errno);
    return false;
  }
  // The owner is kept where the program may set it (as root, or its own file).
  const bool owner_kept = !exists || fchown(fd, info.st_uid, info.st_gid) == 0 || errno == EPERM;
  if (!owner_kept || fchmod(fd, exists ? info.st_mode & 07777 : new_file_mode()) != 0 ||
      !write_and_close(fd, bytes)) {
    error = describe("cannot write", temporary, errno);
    unlink(temporary.c_str());
    return false;
  }
  struct stat now;
  if (lstat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    error = target + " is " + kind_of(now.st_mode);
    unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    error = describe("cannot replace", target, errno);
    unlink(temporary.c_str());
    return false;
  }
  // The rename itself made durable.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace

std::string pictures_folder() {
  const std::string given = environment("XDG_PICTURES_DIR");
  if (!given.empty() && given[0] == '/' && is_folder(given)) return given;
  const std::string home = home_folder();
  const std::string configured = configured_pictures_folder(home);
  if (is_folder(configured)) return configured;
  if (!home.empty() && is_folder(home + "/Pictures")) return home + "/Pictures";
  if (is_folder(home)) return home;
  return "";
}

std::string replace_refusal(const std::string& path) {
  struct stat info;
  bool exists = false;
  std::string reason;
  file_reached(path, info, exists, reason);
  return reason;
}

bool write_screen_picture(const std::string& path, int scale, bool replace, std::string& error) {
  std::string bytes;
  if (!render_png(scale, bytes, error)) return false;
  return replace ? write_replacing(path, bytes, error) : write_new(path, bytes, error) == Written::kDone;
}

std::string save_screen_in(const std::string& folder, std::time_t when, std::string& error) {
  if (folder.empty()) {
    error = "no folder for pictures (no home folder; XDG_PICTURES_DIR names one)";
    return "";
  }
  std::tm local{};
  char stamp[32];
  if (!localtime_r(&when, &local) || std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0) {
    error = "the clock gives no date";
    return "";
  }
  std::string bytes;
  if (!render_png(1, bytes, error)) return "";
  const std::string base = (folder.back() == '/' ? folder : folder + "/") + "vertamo-" + stamp;
  for (int n = 1; n <= kMaxSameSecond; ++n) {
    const std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
    const Written written = write_new(path, bytes, error);
    if (written == Written::kDone) return path;
    if (written == Written::kFailed) return "";
  }
  error = "too many pictures named " + base + "*.png";
  return "";
}

}  // namespace platform

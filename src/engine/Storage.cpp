/*
 * Keeps whole files in one private folder, whose path comes from the environment on first use or
 * from SetRoot. Operations check a name with ValidName before joining it to the root, since PathOf
 * itself checks nothing. A write goes to a temporary file beside the target and takes its place by
 * rename once the data is flushed, so the target holds either the old content or the new. Copy is
 * a Read followed by a WriteAtomic. System errors that are reported go through Fail, which splits
 * them into a log line and a text from Reason.
 */
#include "engine/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// An empty variable counts as unset, so XDG_DATA_HOME="" falls through to HOME. The last choice is
// relative to the working directory.
std::string DefaultRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/survival-rpg";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/survival-rpg";
  return "./survival-rpg-data";
}
std::string& RootRef() {
  // Built on the first call, so the environment is read once; later changes to it do not move the
  // folder.
  static std::string root = DefaultRoot();
  return root;
}
// Runs a system call again while a signal interrupts it; its result and errno are the last try's.
template <class Call>
auto Retry(Call call) {
  for (;;) {
    auto result = call();
    // Fits calls that signal failure with a negative result; errno is looked at only then, as
    // success leaves it meaningless.
    if (result >= 0 || errno != EINTR) return result;
  }
}
void SetError(std::string* error, std::string text) {
  // Callers may pass null when they do not want the reason.
  if (error) *error = std::move(text);
}
// A failed step: the path and the system's own text go to the log, the cause in the player's
// words into error.
void Fail(std::string* error, const std::string& step, int number) {
  Log::Warning("存储: " + step + ": " + std::strerror(number) + " (errno " + std::to_string(number) + ")");
  SetError(error, Storage::Reason(number));
}
constexpr const char* kInvalidName = "文件名无效";
}  // namespace

const std::string& Storage::Root() { return RootRef(); }
void Storage::SetRoot(std::string root) { RootRef() = std::move(root); }

bool Storage::ValidName(std::string_view name) {
  // Any ".." is refused, even inside a name such as "a..b", while single dots as in "save.json"
  // pass. A NUL would cut the path short at c_str().
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name != "." && name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string Storage::PathOf(std::string_view name) { return (fs::path(Root()) / std::string(name)).string(); }

bool Storage::Exists(std::string_view name) {
  std::error_code ec;
  return ValidName(name) && fs::is_regular_file(PathOf(name), ec);
}

std::optional<std::string> Storage::Read(std::string_view name, std::string* error) {
  // Cleared first, because an empty error together with no result is how a caller, such as Copy,
  // recognises a missing file.
  SetError(error, "");
  std::error_code ec;
  if (!ValidName(name)) {
    SetError(error, kInvalidName);
    return std::nullopt;
  }
  const std::string path = PathOf(name);
  const fs::file_status status = fs::status(path, ec);
  // A missing file may also set ec, so that one code is let through to the exists check below.
  // Others, such as a denied folder, are reported rather than taken for a missing file.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    Fail(error, "cannot look at " + path, ec.value());
    return std::nullopt;
  }
  if (!fs::exists(status)) return std::nullopt;
  // Something else in the file's place (a folder, say) is not a missing file.
  if (!fs::is_regular_file(status)) {
    Fail(error, "cannot read " + path, fs::is_directory(status) ? EISDIR : EINVAL);
    return std::nullopt;
  }
  int fd = Retry([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
  if (fd < 0) {
    Fail(error, "cannot open " + path, errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    // A read may return less than the buffer holds; only 0 means the end. A file of 150000 bytes
    // takes at least three reads with data and one that returns 0.
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, "cannot read " + path, errno);
      ::close(fd);
      return std::nullopt;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

std::string Storage::Reason(int error) {
  // Some codes arrive from this code rather than from the system: Read passes EISDIR or EINVAL for
  // something that is not a regular file, WriteAll returns EIO for a write without progress, and
  // Rename sets EEXIST.
  switch (error) {
    case EACCES:
    case EPERM:
      return "没有访问权限";
    case ENOSPC:
    case EDQUOT:
      return "磁盘空间不足";
    case EFBIG:
    case EOVERFLOW:
      return "文件超过大小限制";
    case EROFS:
      return "磁盘只读";
    case EIO:
      return "读写出错";
    case ENOTDIR:
      return "路径中有一项不是文件夹";
    case EISDIR:
      return "那里是一个文件夹";
    case ENOENT:
      return "文件夹不存在";
    case ENAMETOOLONG:
      return "路径过长";
    case EMFILE:
    case ENFILE:
      return "打开的文件过多";
    case EEXIST:
    case ENOTEMPTY:
      return "已有同名文件";
    case EINVAL:
      return "那里不是普通文件";
    case ELOOP:
      return "路径中的链接绕成了一个圈";
    case EINTR:
      return "读写被打断";
    case EBUSY:
    case ETXTBSY:
      return "文件正被占用";
    case EXDEV:
      return "存档文件夹跨越了不同的磁盘";
    case ESTALE:
      return "网络文件夹已失效";
    case EAGAIN:
    case ENOLCK:
      return "文件暂时无法访问，请稍后再试";
    case ENOMEM:
      return "内存不足";
    case ETIMEDOUT:
      return "访问超时";
    case ENXIO:
    case ENODEV:
      return "存储设备不可用";
    case EMLINK:
      return "链接过多";
    case ENOTSUP:
    case ENOSYS:
      return "存档所在的文件系统不支持这个操作";
    case EBADF:
    case EFAULT:
      return "程序内部出错";
    default:
      // The number goes to the log with the system's own text, never to the player.
      return "系统出错";
  }
}

namespace {

// Temporary files of earlier writes of this name that never reached their rename.
void RemoveStrayTemporaries(const std::string& name) {
  std::error_code ec;
  const std::string prefix = name + ".";
  // Clean-up is best effort: an error while listing ends the loop, one while removing skips that
  // file, and neither stops the write that follows.
  for (fs::directory_iterator it(Storage::Root(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // The length test demands at least one character between prefix and suffix. For "save.json",
    // "save.json.Ab12Cd.tmp" matches, but "save.json" and "save.json.tmp" do not.
    if (file.size() > prefix.size() + 4 && file.compare(0, prefix.size(), prefix) == 0 &&
        file.compare(file.size() - 4, 4, ".tmp") == 0) {
      std::error_code removeError;
      fs::remove(it->path(), removeError);
    }
  }
}

// Writes all of content; on failure returns the errno of the step that failed.
int WriteAll(int fd, std::string_view content) {
  size_t done = 0;
  while (done < content.size()) {
    // The system may take only part of the data, so each try goes on from done. Empty content
    // skips the loop and counts as success.
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this a write that takes nothing would repeat forever.
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

bool Storage::WriteAtomic(std::string_view name, std::string_view content, std::string* error) {
  if (!ValidName(name)) {
    SetError(error, kInvalidName);
    return false;
  }
  // Past a file-size limit the system would end the program; the write reports EFBIG instead.
  static const bool sizeSignalIgnored = [] {
    // This applies to the whole process; the static initialiser runs it once, at the first write
    // with a valid name.
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)sizeSignalIgnored;
  std::error_code ec;
  fs::create_directories(Root(), ec);
  // ec is tested rather than the result, which is also false when the folder already exists.
  if (ec) {
    Fail(error, "cannot create " + Root(), ec.value());
    return false;
  }
  RemoveStrayTemporaries(std::string(name));
  const std::string target = PathOf(name);
  // Same folder as the target, so the rename stays within one file system. The 4 given to mkstemps
  // is the length of ".tmp", which must follow the six X's directly.
  std::string pattern = target + ".XXXXXX.tmp";
  const std::string blank = pattern;
  int fd = Retry([&] {
    pattern = blank;  // a failed try may have filled in the letters
    return ::mkstemps(pattern.data(), 4);
  });
  const std::string& temp = pattern;
  if (fd < 0) {
    Fail(error, "cannot open " + temp, errno);
    return false;
  }
  int failure = WriteAll(fd, content);
  const char* step = "write";
  // The flush must come before the rename, or a crash could leave the new name pointing at data
  // that never reached the disk. The first failure is kept, and step names it for the log.
  if (failure == 0 && Retry([&] { return ::fsync(fd); }) != 0) failure = errno, step = "flush";
  // An interrupted close has still closed the file (and must not be tried again).
  if (::close(fd) != 0 && errno != EINTR && failure == 0) failure = errno, step = "close";
  if (failure != 0) {
    Fail(error, std::string("cannot ") + step + " " + temp, failure);
    // The target has not been touched yet, so dropping the temporary file leaves the old content
    // in place.
    std::remove(temp.c_str());
    return false;
  }
  if (Retry([&] { return std::rename(temp.c_str(), target.c_str()); }) != 0) {
    Fail(error, "cannot replace " + target, errno);
    std::remove(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir = Retry([&] { return ::open(Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  // The new content is already in place here, so failing to open or flush the folder does not turn
  // the write into a failure.
  if (dir >= 0) {
    Retry([&] { return ::fsync(dir); });
    ::close(dir);
  }
  return true;
}

bool Storage::Copy(std::string_view from, std::string_view to, std::string* error) {
  std::string readError;
  // Read gets its own error string, so that an empty one can be turned into the "missing" text
  // even when the caller passed null.
  auto content = Read(from, &readError);
  if (!content) {
    SetError(error, readError.empty() ? "文件不存在" : readError);
    return false;
  }
  return WriteAtomic(to, *content, error);
}

bool Storage::Remove(std::string_view name) {
  std::error_code ec;
  // False covers an invalid name, a file that was not there and a failed removal alike.
  return ValidName(name) && fs::remove(PathOf(name), ec);
}

bool Storage::Rename(std::string_view from, std::string_view to, std::string* error) {
  if (!ValidName(from) || !ValidName(to)) {
    SetError(error, kInvalidName);
    return false;
  }
  const std::string source = PathOf(from), target = PathOf(to);
  // With RENAME_NOREPLACE the check for an existing target and the rename are one step in the
  // kernel, which fails with EEXIST if the name is taken.
  int result = Retry([&] { return ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE); });
  if (result != 0 && errno == EINVAL) {
    // A file system without the no-replace flag: look first.
    std::error_code ec;
    // symlink_status does not follow links, so a link that points nowhere still counts as a taken
    // name.
    if (fs::exists(fs::symlink_status(target, ec))) {
      // result is still non-zero, so this errno reaches the shared failure branch below.
      errno = EEXIST;
    } else {
      result = Retry([&] { return std::rename(source.c_str(), target.c_str()); });
    }
  }
  if (result != 0) {
    Fail(error, "cannot rename " + source + " to " + target, errno);
    return false;
  }
  return true;
}

}  // namespace engine

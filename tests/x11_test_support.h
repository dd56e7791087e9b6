// Helpers of the X11 drawing layer's tests and bench: the files of
// assets/, ImageMagick's own tools (another program named convert may come
// first on PATH), comparing pixels, and an Xvfb of the test's own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/x11/pixel_image.h"

namespace velmora::x11_test {

#ifndef VELMORA_SOURCE_DIR
#error "VELMORA_SOURCE_DIR must name the project's source folder"
#endif
#ifndef VELMORA_IMAGEMAGICK_CONVERT
#define VELMORA_IMAGEMAGICK_CONVERT "/usr/bin/convert-im6.q16"
#endif

inline std::string assetPath(const std::string& file) {
  return std::string(VELMORA_SOURCE_DIR) + "/assets/" + file;
}

inline std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> readAsset(const std::string& file) { return readFile(assetPath(file)); }

// Single quotes around a word for sh.
inline std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The standard output of a shell command; throws if it fails.
inline std::vector<std::uint8_t> commandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run: " + command);
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.insert(out.end(), buffer, buffer + n);
  const int status = pclose(pipe);
  if (status != 0) throw std::runtime_error("failed (" + std::to_string(status) + "): " + command);
  return out;
}

inline std::string convertTool() { return VELMORA_IMAGEMAGICK_CONVERT; }

// ImageMagick's convert with these arguments (already quoted as needed);
// its standard output.
inline std::vector<std::uint8_t> imageMagick(const std::string& arguments) {
  return commandOutput(quoted(convertTool()) + " " + arguments);
}

// Mean and largest absolute difference of two byte strings of one length,
// in levels.
// A picture's channels in ImageMagick's order: red, green, blue, and the
// alpha after them when the picture has one (premultiplied, as it is kept).
inline std::vector<std::uint8_t> channelsOf(const PixelImage& image) {
  std::vector<std::uint8_t> out;
  out.reserve(image.pixelCount() * (image.opaque() ? 3 : 4));
  for (std::uint32_t p : image.pixels()) {
    out.push_back(p >> 16 & 0xff);
    out.push_back(p >> 8 & 0xff);
    out.push_back(p & 0xff);
    if (!image.opaque()) out.push_back(p >> 24);
  }
  return out;
}

// ImageMagick's straight RGBA, premultiplied as pictures with alpha are kept.
inline std::vector<std::uint8_t> premultiplied(std::vector<std::uint8_t> rgba) {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) rgba[i + c] = std::uint8_t((rgba[i + c] * rgba[i + 3] + 127) / 255);
  return rgba;
}

struct Difference {
  double mean = 0;
  int largest = 0;
};
inline Difference difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size() || a.empty())
    throw std::runtime_error("compared pixels differ in length: " + std::to_string(a.size()) +
                             " and " + std::to_string(b.size()));
  std::uint64_t sum = 0;
  int largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int d = std::abs(int(a[i]) - int(b[i]));
    sum += d;
    largest = std::max(largest, d);
  }
  return {double(sum) / double(a.size()), largest};
}

// An Xvfb of the test's own: it picks a free display itself (-displayfd),
// so tests side by side never race for one. Stopped, by its own process
// id, when the object goes.
class TestXServer {
 public:
  TestXServer(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      close(fds[0]);
      const int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (number.empty() || number.back() != '\n') {
      pollfd p{fds[0], POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
      char c;
      if (read(fds[0], &c, 1) != 1) break;
      number += c;
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
      stop();
      throw std::runtime_error("Xvfb did not start");
    }
    number.pop_back();
    display_ = ":" + number;
  }
  ~TestXServer() { stop(); }
  TestXServer(const TestXServer&) = delete;
  TestXServer& operator=(const TestXServer&) = delete;

  const std::string& display() const { return display_; }

  xcb_connection_t* connect() const {
    xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      throw std::runtime_error("cannot connect to " + display_);
    }
    return c;
  }

 private:
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      usleep(100000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::string display_;
};

// Waits until the server has handled every request sent so far.
inline void sync(xcb_connection_t* c) {
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace velmora::x11_test

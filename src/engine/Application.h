#pragma once

namespace engine {

// Asks the front end to end the program after the current frame.
class Application {
 public:
  static void Quit() { quit_ = true; }
  static bool QuitRequested() { return quit_; }
  static void ResetQuit() { quit_ = false; }

 private:
  static inline bool quit_ = false;
};

}  // namespace engine

#pragma once

namespace app {

// When the window steps the game, and how long a step is. The game is stepped when input
// arrives (at once) and when the game said its next step is due (a routine's timer, the clock's
// next minute, an animation's next frame); in between the window sleeps on its event queue.
// Times are seconds on one monotonic clock.
class FramePacer {
 public:
  // The pace of animations and of the frames that follow a change.
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // Even with nothing due the game is stepped this often, so that a count the game forgot to
  // report stalls rather than stops.
  static constexpr double kMaxSleepSeconds = 5.0;
  // A step that comes late (a stall, a drag of the window) counts as at most this much longer.
  static constexpr double kMaxStallSeconds = 0.1;

  explicit FramePacer(double now) : last_(now), next_(now) {}

  // Input arrived: the next step is due at once.
  void Input() { input_ = true; }
  bool Due(double now) const { return input_ || now >= next_; }
  // Seconds from now until the next step is due; 0 when it is.
  double Wait(double now) const { return Due(now) ? 0 : next_ - now; }
  // Takes the step due at now and returns its frame time: the time since the last step, or the
  // planned time plus a stall's allowance when it comes late.
  float Step(double now);
  // After the step: the game's next step is due this many seconds after it (infinity: none).
  void Plan(double secondsUntilDue);

 private:
  double last_;
  double next_;
  bool input_ = false;
};

}  // namespace app

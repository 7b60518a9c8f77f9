#include "cli/ProgressBar.h"

#include <algorithm>
#include <string>

namespace MafcCli {
namespace {

constexpr auto kQuietPeriod = std::chrono::seconds(1);
constexpr auto kRedrawPeriod = std::chrono::milliseconds(100);
constexpr std::size_t kBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::ostream& err, std::size_t total, const char* unit,
                         bool enabled)
    : err_(err),
      total_(total),
      unit_(unit),
      enabled_(enabled),
      start_(std::chrono::steady_clock::now()) {}

void ProgressBar::Update(std::size_t done) {
  Update(done, total_ > 0 ? static_cast<double>(done) / static_cast<double>(total_) : -1.0);
}

void ProgressBar::Update(std::size_t done, double fraction) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!shown_ && now - start_ < kQuietPeriod) return;
  // Called for every step of a fast loop: drawn ten times a second at most.
  if (shown_ && now - drawn_ < kRedrawPeriod) return;
  shown_ = true;
  drawn_ = now;
  Draw(done, fraction);
}

void ProgressBar::Draw(std::size_t done, double fraction) {
  err_ << '\r';
  if (fraction >= 0) {
    const auto filled = static_cast<std::size_t>(
        std::clamp(fraction, 0.0, 1.0) * static_cast<double>(kBarWidth));
    err_ << '[' << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] ";
  }
  err_ << done;
  if (total_ > 0) err_ << '/' << total_;
  err_ << ' ' << unit_;
  if (total_ == 0 && fraction >= 0) {
    err_ << " (" << static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100) << "% of the input)";
  }
  err_ << std::flush;
}

void ProgressBar::Clear() {
  if (!shown_) return;
  // Carriage return, then erase to the end of the line.
  err_ << "\r\x1b[K" << std::flush;
  drawn_ = {};  // the next Update draws it again
}

void ProgressBar::Finish() {
  Clear();
  shown_ = false;
  enabled_ = false;
}

}  // namespace MafcCli

#include "cli/ProgressBar.h"

#include <string>

namespace MafcCli {
namespace {

constexpr auto kQuietPeriod = std::chrono::seconds(1);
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
  if (!enabled_ || total_ == 0) return;
  if (!shown_ && std::chrono::steady_clock::now() - start_ < kQuietPeriod) return;
  shown_ = true;
  const std::size_t filled = done * kBarWidth / total_;
  err_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ')
       << "] " << done << "/" << total_ << ' ' << unit_ << std::flush;
}

void ProgressBar::Finish() {
  if (!shown_) return;
  // Carriage return, then erase to the end of the line.
  err_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

}  // namespace MafcCli

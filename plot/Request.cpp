#include "plot/Request.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "table/InputText.h"

namespace mafc::plot {
namespace {

// Changed whenever a field is added, so that a mafc and a mafc-plot from
// different builds refuse each other instead of misreading.
constexpr std::string_view kTag = "mafc-plot request 4";

class Writer {
 public:
  void Field(std::string_view bytes) {
    out_ += std::to_string(bytes.size());
    out_ += ':';
    out_ += bytes;
  }
  void Field(const std::string& bytes) { Field(std::string_view(bytes)); }
  template <typename Number>
  void Field(Number value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Field(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  std::string_view Field() {
    std::size_t size = 0;
    const auto colon = rest_.find(':');
    if (colon == std::string_view::npos) Fail();
    const auto result = std::from_chars(rest_.data(), rest_.data() + colon, size);
    if (result.ec != std::errc() || result.ptr != rest_.data() + colon ||
        size > rest_.size() - colon - 1) {
      Fail();
    }
    const std::string_view field = rest_.substr(colon + 1, size);
    rest_.remove_prefix(colon + 1 + size);
    return field;
  }
  template <typename Number>
  Number Read() {
    const std::string_view text = Field();
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) Fail();
    return value;
  }
  bool AtEnd() const { return rest_.empty(); }
  [[noreturn]] static void Fail() {
    throw FigureError("The figure request from mafc is damaged; mafc and mafc-plot must come "
                      "from the same installation.");
  }

 private:
  std::string_view rest_;
};

}  // namespace

std::string EncodeRequest(const FigureRequest& request) {
  const FigureSpec& s = request.spec;
  Writer w;
  w.Field(kTag);
  w.Field(request.path);
  w.Field(s.curves.size());
  for (const CurveSpec& c : s.curves) {
    w.Field(std::string_view(c.task));
    w.Field(c.k);
  }
  w.Field(s.dprime.lo);
  w.Field(s.dprime.hi);
  w.Field(s.pc.lo);
  w.Field(s.pc.hi);
  w.Field(static_cast<int>(s.invert));
  w.Field(static_cast<int>(s.grid));
  w.Field(s.intervalLevel);
  w.Field(s.intervalMethod);
  w.Field(s.estimates.size());
  for (const Estimate& e : s.estimates) {
    w.Field(std::string_view(e.task));
    w.Field(e.k);
    w.Field(std::string_view(e.label));
    w.Field(e.pc);
    w.Field(e.dprime);
    w.Field(e.ciLower);
    w.Field(e.ciUpper);
  }
  w.Field(std::string_view(s.title));
  w.Field(s.fontSize);
  w.Field(s.width);
  w.Field(s.height);
  w.Field(s.pixelRatio);
  w.Field(static_cast<int>(s.kind));
  const DataFigure& d = s.data;
  w.Field(d.xTitle);
  w.Field(static_cast<int>(d.logX));
  w.Field(d.x.lo);
  w.Field(d.x.hi);
  w.Field(d.categories.size());
  for (const std::string& c : d.categories) w.Field(c);
  w.Field(d.series.size());
  for (const DataSeries& c : d.series) {
    w.Field(c.name);
    w.Field(c.x.size());
    for (std::size_t i = 0; i < c.x.size(); ++i) {
      w.Field(c.x[i]);
      w.Field(i < c.pc.size() ? c.pc[i] : 0.0);
    }
    w.Field(c.guessing);
    w.Field(c.ceiling);
  }
  w.Field(d.points.size());
  for (const DataPoint& p : d.points) {
    w.Field(p.series);
    w.Field(p.x);
    w.Field(p.pc);
    w.Field(p.lower);
    w.Field(p.upper);
  }
  w.Field(d.pointsText);
  w.Field(d.marks.size());
  for (const DataMark& m : d.marks) {
    w.Field(m.series);
    w.Field(m.x);
    w.Field(m.lower);
    w.Field(m.upper);
    w.Field(m.label);
  }
  w.Field(d.marksText);
  w.Field(d.bandText);
  w.Field(d.mean);
  w.Field(d.bandLower);
  w.Field(d.bandUpper);
  w.Field(d.guessingText);
  w.Field(d.ceilingText);
  return w.Take();
}

FigureRequest DecodeRequest(std::string_view bytes) {
  Reader r(bytes);
  if (r.Field() != kTag) Reader::Fail();
  FigureRequest request;
  FigureSpec& s = request.spec;
  request.path = r.Field();
  // Each count is bounded by the bytes that remain (every field takes at
  // least two), so a damaged count cannot ask for a huge allocation.
  const auto count = [&] {
    const auto n = r.Read<std::size_t>();
    if (n > bytes.size()) Reader::Fail();
    return n;
  };
  s.curves.resize(count());
  for (CurveSpec& c : s.curves) {
    c.task = r.Field();
    c.k = r.Read<std::int64_t>();
  }
  s.dprime.lo = r.Read<double>();
  s.dprime.hi = r.Read<double>();
  s.pc.lo = r.Read<double>();
  s.pc.hi = r.Read<double>();
  s.invert = r.Read<int>() != 0;
  s.grid = r.Read<int>() != 0;
  s.intervalLevel = r.Read<double>();
  s.intervalMethod = r.Field();
  s.estimates.resize(count());
  for (Estimate& e : s.estimates) {
    e.task = r.Field();
    e.k = r.Read<std::int64_t>();
    e.label = r.Field();
    e.pc = r.Read<double>();
    e.dprime = r.Read<double>();
    e.ciLower = r.Read<double>();
    e.ciUpper = r.Read<double>();
  }
  s.title = r.Field();
  s.fontSize = r.Read<double>();
  s.width = r.Read<int>();
  s.height = r.Read<int>();
  s.pixelRatio = r.Read<double>();
  const int kind = r.Read<int>();
  if (kind != static_cast<int>(FigureKind::Curves) && kind != static_cast<int>(FigureKind::Data))
    Reader::Fail();
  s.kind = static_cast<FigureKind>(kind);
  DataFigure& d = s.data;
  d.xTitle = r.Field();
  d.logX = r.Read<int>() != 0;
  d.x.lo = r.Read<double>();
  d.x.hi = r.Read<double>();
  d.categories.resize(count());
  for (std::string& c : d.categories) c = r.Field();
  d.series.resize(count());
  for (DataSeries& c : d.series) {
    c.name = r.Field();
    const std::size_t n = count();
    c.x.resize(n);
    c.pc.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      c.x[i] = r.Read<double>();
      c.pc[i] = r.Read<double>();
    }
    c.guessing = r.Read<double>();
    c.ceiling = r.Read<double>();
  }
  d.points.resize(count());
  for (DataPoint& p : d.points) {
    p.series = r.Read<std::size_t>();
    p.x = r.Read<double>();
    p.pc = r.Read<double>();
    p.lower = r.Read<double>();
    p.upper = r.Read<double>();
  }
  d.pointsText = r.Field();
  d.marks.resize(count());
  for (DataMark& m : d.marks) {
    m.series = r.Read<std::size_t>();
    m.x = r.Read<double>();
    m.lower = r.Read<double>();
    m.upper = r.Read<double>();
    m.label = r.Field();
  }
  d.marksText = r.Field();
  d.bandText = r.Field();
  d.mean = r.Read<double>();
  d.bandLower = r.Read<double>();
  d.bandUpper = r.Read<double>();
  d.guessingText = r.Field();
  d.ceilingText = r.Field();
  if (!r.AtEnd()) Reader::Fail();
  return request;
}

Format FormatForPath(const std::string& path) {
  // The suffix after the last dot of the file's name (not of a folder's), as
  // QFileInfo::suffix() gives it.
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (suffix == "svg") return Format::Svg;
  if (suffix == "pdf") return Format::Pdf;
  if (suffix == "png") return Format::Png;
  throw FigureError("'" + mafc::table::Echo(path) +
                    "' does not end in .svg, .pdf or .png; the file's extension chooses the format.");
}

}  // namespace mafc::plot

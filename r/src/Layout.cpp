// Where plot() puts the labels of estimates: the command line's own rule
// (plot/LabelPlacement.h), so that both figures place them alike.  R gives
// every size and position in points on the device, y growing downwards, as
// the rule expects.
#include <Rcpp.h>

#include <vector>

#include "plot/LabelPlacement.h"

namespace {

mafc::plot::Box BoxOfRow(const Rcpp::NumericMatrix& m, int i) {
  return {m(i, 0), m(i, 1), m(i, 2), m(i, 3)};
}

}  // namespace

// markers: n × 4 (left, top, right, bottom) of each labelled marker; size:
// n × 3 (the label's width and height, its number's width); bars: n × 3
// (1 when it has a bar, the bar's left and right); region: where labels may
// go (left, top, right, bottom); obstacles: m × 4, every marker and bar;
// curves: k × 2 points along the curves, preferably not crossed.  Returns
// n × 6: the label's box, and whether it is keyed (shown as its number) or
// stands off (a leader line to its marker).
// [[Rcpp::export(name = ".place_labels")]]
Rcpp::NumericMatrix PlaceLabelsForR(Rcpp::NumericMatrix markers, Rcpp::NumericMatrix size,
                                    Rcpp::NumericMatrix bars, Rcpp::NumericVector region,
                                    Rcpp::NumericMatrix obstacles, Rcpp::NumericMatrix curves,
                                    double gap, double cell) {
  mafc::plot::LabelScene scene;
  scene.region = {region[0], region[1], region[2], region[3]};
  scene.gap = gap;
  for (int i = 0; i < obstacles.nrow(); ++i) scene.obstacles.push_back(BoxOfRow(obstacles, i));
  scene.curves = mafc::plot::CurveGrid(scene.region, cell);
  for (int i = 0; i < curves.nrow(); ++i) scene.curves.Mark(curves(i, 0), curves(i, 1));
  std::vector<mafc::plot::LabelRequest> requests;
  for (int i = 0; i < markers.nrow(); ++i) {
    mafc::plot::LabelRequest r;
    r.marker = BoxOfRow(markers, i);
    r.width = size(i, 0);
    r.height = size(i, 1);
    r.tagWidth = size(i, 2);
    r.hasBar = bars(i, 0) != 0;
    r.barLeft = bars(i, 1);
    r.barRight = bars(i, 2);
    requests.push_back(r);
  }
  const std::vector<mafc::plot::PlacedLabel> placed = mafc::plot::PlaceLabels(scene, requests);
  Rcpp::NumericMatrix out(static_cast<int>(placed.size()), 6);
  for (int i = 0; i < out.nrow(); ++i) {
    const mafc::plot::PlacedLabel& p = placed[static_cast<std::size_t>(i)];
    out(i, 0) = p.box.left;
    out(i, 1) = p.box.top;
    out(i, 2) = p.box.right;
    out(i, 3) = p.box.bottom;
    out(i, 4) = p.keyed ? 1 : 0;
    out(i, 5) = p.leader ? 1 : 0;
  }
  return out;
}

#pragma once

// Dash patterns fitted to a run's length, so a dashed or dotted outline starts
// and ends cleanly instead of stopping mid-dash.

namespace penvas {

enum class DashStyle { draw, solid, dashed, dotted };

// How a run's dashes meet its end: `outset` centres a half-dash on it (so two
// runs meeting at a corner share one dash), `none` starts or stops with a
// whole dash exactly there, `skip` leaves a dash's length free.
enum class DashEnd { outset, none, skip };

// stroke-dasharray "dash gap" with stroke-dashoffset `offset`; `solid` means
// the run is drawn without a pattern.
struct DashPattern {
  double dash = 0;
  double gap = 0;
  double offset = 0;
  bool solid = false;
};

// The pattern for a run `length` long in `style` (dashed or dotted) at
// `stroke_width`. A closed run (a whole closed outline dashed as one) repeats
// evenly all the way round. Counts are rounded down to multiples of `snap`.
[[nodiscard]] DashPattern fit_dash_pattern(double length, double stroke_width, DashStyle style, DashEnd start,
                                           DashEnd end, bool closed, int snap = 1);

}  // namespace penvas

#pragma once

#include <QString>

// The preview's zoom steps, compared as factors times 10000 rounded half away from zero.
constexpr int zoomStepCount = 17;
constexpr int normalZoomStep = 7;
extern const double zoomSteps[zoomStepCount];

// The factor as percent text: 1.25 gives "125", 0.8333 "83.33", 0.845 "84.5".
QString scaleText(double factor);
// The largest step not above the factor.
int zoomStepIndex(double factor);
// The next step up and down from the factor.
double zoomStepAbove(double factor);
double zoomStepBelow(double factor);

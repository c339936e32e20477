#include "zoom_steps.h"

#include <cmath>

const double zoomSteps[zoomStepCount] = {0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                         1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0};

namespace {

long long zoomUnits(double factor)
{
    return std::llround(factor * 10000);
}

} // namespace

QString scaleText(double factor)
{
    const long long r = zoomUnits(factor);
    if (r % 100 == 0)
        return QString::number(r / 100);
    return QString::number(factor * 100, 'f', r % 10 == 0 ? 1 : 2);
}

int zoomStepIndex(double factor)
{
    for (int i = 1; i < zoomStepCount; ++i)
        if (zoomUnits(zoomSteps[i]) > zoomUnits(factor))
            return i - 1;
    return zoomStepCount - 1;
}

double zoomStepAbove(double factor)
{
    for (double step : zoomSteps)
        if (zoomUnits(step) > zoomUnits(factor))
            return step;
    return zoomSteps[zoomStepCount - 1];
}

double zoomStepBelow(double factor)
{
    for (int i = 1; i < zoomStepCount; ++i)
        if (zoomUnits(zoomSteps[i]) >= zoomUnits(factor))
            return zoomSteps[i - 1];
    return zoomSteps[zoomStepCount - 1];
}

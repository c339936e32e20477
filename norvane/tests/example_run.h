#pragma once

// How a test judges the run of a page's example.

#include "console_run.h"
#include "page_examples.h"

#include <gtest/gtest.h>

// The run of an example printed the lines of its output block, ended with 0 and complained of
// nothing.
inline void expectRunAsShown(const Outcome& run, const PageExample& example) {
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output).join(QLatin1Char('\n')).toStdString(),
              example.output.join(QLatin1Char('\n')).toStdString())
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(logComplaint())) << run.output.toStdString();
}

#pragma once

#include <QCoreApplication>
#include <memory>

namespace vo {

// The application object of a program that lays out text without showing a window: a
// QGuiApplication on the offscreen platform (on Windows the minimal one, with fonts) unless another
// was asked for. A platform that cannot be loaded ends the program with the reason and exit 1.
std::unique_ptr<QCoreApplication> Make_Report_Application(int& argc, char** argv);

} // namespace vo

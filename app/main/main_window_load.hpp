#pragma once
// The window the program shows, loaded as the program loads it.

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <memory>

namespace kelvo {

struct LoadedWindow {
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr; // none when the window could not be made
};

// A new engine with the main window loaded from the program's own QML module.
LoadedWindow load_main_window();

} // namespace kelvo

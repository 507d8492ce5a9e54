#pragma once

#include <QObject>

#include <functional>

// One object of a kind for the application, kept as its property `name`: made by `make` on first
// use and owned by the application from then on.
QObject* SharedApplicationObject(const char* name, const std::function<QObject*()>& make);

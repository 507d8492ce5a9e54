#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "fiscal/framework/IECF.h"

// A driver class as the registry keeps it: its name and its default construction.
struct TEcfClass {
    QString ClassName;
    std::function<IECFPtr()> Create;
};

// A driver class of type T, made with its default constructor.
template <class T>
TEcfClass EcfClassOf(const QString& className)
{
    return {className, [] { return IECFPtr(std::make_shared<T>()); }};
}

// The fiscal-printer driver classes the program contains, in the order they were registered, so
// that a caller can choose one without naming the classes; and the libraries that belong to the
// registry, unloaded when it goes away. One per process, through GetEcfFramework.
class TEcfFramework {
public:
    TEcfFramework() = default;
    // Unloads the packages; the next GetEcfFramework makes a new, empty registry.
    ~TEcfFramework();
    TEcfFramework(const TEcfFramework&) = delete;
    TEcfFramework& operator=(const TEcfFramework&) = delete;

    // Appends; a class may be registered more than once and nothing removes one.
    void RegisterEcfClass(const TEcfClass& classe);
    // Unloads every library handle of Packages, first to last; the handles stay in the list.
    void UnloadPackages();

    QList<TEcfClass> EcfClasses;
    // Handles of libraries opened with dlopen that the registry owns.
    QList<void*> Packages;
};

// The process-wide registry, made on the first call; the close-down frees it.
TEcfFramework* GetEcfFramework();

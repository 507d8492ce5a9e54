/*
 * Looks the object up in a property of the application instance, which must already exist; later
 * calls with the same name skip make.
 */
#include "platform/ui/SharedApplicationObject.h"

#include <QCoreApplication>
#include <QVariant>

QObject* SharedApplicationObject(const char* name, const std::function<QObject*()>& make)
{
    auto* application = QCoreApplication::instance();
    if (auto* object = application->property(name).value<QObject*>())
        return object;
    QObject* object = make();
    object->setParent(application);
    application->setProperty(name, QVariant::fromValue<QObject*>(object));
    return object;
}

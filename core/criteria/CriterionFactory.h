#pragma once

#include <QJsonObject>

#include "core/criteria/Criterion.h"
#include "platform/rtl/Exception.h"

// A class name that is not registered: "Class %s not found".
OFICINEX_DECLARE_EXCEPTION(EClassNotFound, Exception);

// Rebuilds criteria from their JSON form by the registered class names.
class TCriterionFactory {
public:
    TCriterionFactory() = delete;

    // An object of the class named by "ClassName", read from the object. A name that is not
    // registered, or that names something other than a criterion, raises EClassNotFound.
    static ICriterionPtr CreateFromJSON(const QJsonObject& json);

    // Any registered object (values and criteria lists included) by its class name.
    static IJSONSerializablePtr CreateObject(const QString& className, const QJsonObject& json);
};

#pragma once

#include <QDate>

// Asks for a day or a range of days on a month calendar that starts on today; true on OK with
// the first and last selected days (equal when one day was picked).
bool PickDateRange(QDate& first, QDate& last);

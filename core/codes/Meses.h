#pragma once

#include <QStringList>

// Month abbreviations, January first: "JAN", "FEV", ... "DEZ".
const QStringList& MesesAbreviados();

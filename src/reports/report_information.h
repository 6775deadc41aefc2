/// @brief The texts the user gives a report: inspection date, inspector, light source, contacts, memo.
#pragma once

#include <QString>

namespace quavix {

struct ReportInformation {
    QString date;  ///< "yyyy/MM/dd"
    QString inspector;
    QString lightSource;
    QString company;
    QString webAddress;
    QString phone;
    QString mail;
    QString memo;  ///< lines separated by '\n'; the page shows the first two
};

}  // namespace quavix

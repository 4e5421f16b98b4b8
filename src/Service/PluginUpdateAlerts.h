#pragma once
// The alerts that tell what a check or update of several plugins came to.
// Counts go into the titles, the plugins' names (one a line) into the texts.
#include <QList>
#include <QStringList>
#include <functional>

#include "DataModel/WPlugin.h"
#include "Service/AlertRequest.h"

// At most this many names are listed; "..." stands for the rest.
constexpr qsizetype kListedPluginNames = 5;

// The names of `rows`, the first kListedPluginNames when `limited`, and a last
// line "..." when `count` plugins are more than that.
QString pluginNameLines(const QList<WPlugin>& rows, qsizetype count, bool limited);

AlertRequest noUpdatesAlert();
// `count` plugins need an update; confirming runs `update`.
AlertRequest updateOfferAlert(qsizetype count, const QString& names, std::function<void()> update);
AlertRequest checkFailureAlert(qsizetype count, const QString& names);
// Confirming runs `confirmed`.
AlertRequest updateSuccessAlert(qsizetype count, const QString& names, std::function<void()> confirmed);
AlertRequest updateFailureAlert(qsizetype count, const QString& names);

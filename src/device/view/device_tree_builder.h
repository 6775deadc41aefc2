/// @brief Fills the device tree with the attached meters and tells which meter a node stands for.
#pragma once

#include "device/device_record.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTreeWidget;

namespace quavix {

/// The meters a device tree was built from, in device-list order.
using DeviceItems = std::vector<std::shared_ptr<DeviceRecord>>;

/// One top node per meter, titled with its serial number, with a child line per detail.
class DeviceTreeBuilder {
public:
    /// Starts from an empty tree.
    explicit DeviceTreeBuilder(QTreeWidget& tree);

    /// Every meter, in list order. An empty list leaves the tree empty and shownCount unchanged.
    void BuildNormal(const DeviceItems& list);
    /// The meters of a quadrant fixture in the order of their fixture IDs 1, 2, ... up to the
    /// number of meters; others (ID 0 among them) are left out. The tree stays empty when the
    /// first meter is not in a fixture.
    void BuildGrouped(const DeviceItems& list);
    /// The meter whose top node is selected, among the first shownCount of `list`; none when no
    /// node or a detail line is selected.
    std::shared_ptr<DeviceRecord> Selected(const DeviceItems& list) const;

    /// Number of meters the last built tree was made from.
    int shownCount() const { return shownCount_; }

    /// The text of a meter's top node: its serial number.
    static QString NodeTitle(const DeviceRecord& record);
    /// Whether the meter sits in a quadrant fixture whose ID and serial it reports.
    static bool HasQuadrant(const DeviceRecord& record);

private:
    void AddNode(const DeviceRecord& record, const QStringList& lines);

    QTreeWidget& tree_;
    int shownCount_ = 0;
};

}  // namespace quavix

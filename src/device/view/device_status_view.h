/// @brief The device status frame: a tree of the attached meters with their identity and calibration.
#pragma once

#include "device/view/device_tree_builder.h"

#include <QWidget>

#include <memory>

class QTreeWidget;

namespace quavix {

class DeviceList;

/// Rebuilt by the main window whenever the device list changes. Between rebuilds it holds shared
/// references to the records it shows, so a meter pulled out meanwhile is still safe to read.
class DeviceStatusView : public QWidget {
    Q_OBJECT

public:
    explicit DeviceStatusView(DeviceList& list, QWidget* parent = nullptr);

    /// Every listed meter, one top node each. Gives the TX6-K family the names the user knows
    /// them by: "TX6-K" becomes "RG-810" and "DV1-B" "RG-810V", in the record itself.
    void RefreshList();
    /// The meters of a quadrant fixture, in the order of their places (see DeviceTreeBuilder::BuildGrouped).
    void RefreshGrouped();
    /// The meter whose top node is selected, or none.
    std::shared_ptr<DeviceRecord> SelectedDevice() const;

    QTreeWidget* tree() const { return treeView_; }
    const DeviceItems& deviceItems() const { return deviceItems_; }
    const DeviceTreeBuilder& treeBuilder() const { return treeBuilder_; }

private:
    void CollectDevices();

    DeviceList& list_;
    QTreeWidget* treeView_;  // a child widget, owned by this frame
    DeviceItems deviceItems_;
    DeviceTreeBuilder treeBuilder_;
};

}  // namespace quavix

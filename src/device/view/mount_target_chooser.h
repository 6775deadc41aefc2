/// @brief Chooses the meter to mount: the one in the asked fixture place, else the one selected in the tree.
#pragma once

#include "device/view/device_tree_builder.h"

#include <memory>

class QTreeWidget;

namespace quavix {

/// Works on the device tree and the list of its meters, both owned by the device status frame.
class MountTargetChooser {
public:
    /// Clears the tree. `items` is read at every call, so it follows the frame's refreshes.
    MountTargetChooser(QTreeWidget& tree, const DeviceItems& items);

    /// The first meter of a quadrant fixture whose fixture ID is `key`; failing that, the meter
    /// whose top node is selected; none when neither is found.
    std::shared_ptr<DeviceRecord> FindMountTarget(int key) const;

private:
    const QTreeWidget& tree_;
    const DeviceItems& items_;
};

}  // namespace quavix

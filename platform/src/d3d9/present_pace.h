// The display's refresh as Present waits for it: one clock for every device.
#pragma once

namespace standin {

// Waits for the first refresh after the previous present of any device.
void WaitForNextRefresh();

}  // namespace standin

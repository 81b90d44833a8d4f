// What assistive technology reads from the widgets that paint their own text:
// the panels their text, the masked fields their value, the indicator its
// colour in words, the chart its title.
#pragma once

namespace np72::qt {

// Registers the interfaces with Qt's accessibility; once per process is enough.
void InstallAccessibility();

}  // namespace np72::qt

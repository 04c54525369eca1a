// Marks an int field as a layer index, for the editor's property drawer. No behaviour at run time.
#pragma once

namespace Pelnor::Tools::Extensions {

class LayerAttribute {};

}  // namespace Pelnor::Tools::Extensions

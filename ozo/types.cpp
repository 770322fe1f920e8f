// Координаты2D lives in its header; the float instance, the one the game uses, is compiled once here.
#include "ozo/types.h"

namespace ozo {

template struct Координаты2D<float>;

}  // namespace ozo

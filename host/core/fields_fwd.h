// Names for a header that declares authored fields without reading them: a type's `Describe`, a
// FieldReader specialisation for a kind of value, or a description template over derived types.
#pragma once

#include "host/core/json_fwd.h"

namespace host {

class LoadContext;

template <typename T>
class Fields;

// A type's field list, made from its Describe on first use (fields.h).
template <typename T>
const Fields<T>& FieldsOf();

// Reads one value of type V: specialised next to each kind of value that data can name.
template <typename V>
struct FieldReader;

}  // namespace host

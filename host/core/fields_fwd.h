// The authored-field list's name alone, for a header that only declares its type's `Describe`.
#pragma once

namespace host {

template <typename T>
class Fields;

}  // namespace host

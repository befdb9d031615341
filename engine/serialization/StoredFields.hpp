#pragma once
// How a saved record says what it stores: its stored class name and its
// members in stored order, each a stored name and a member pointer.
//
//   struct Wallet {
//       int coins = 0;
//       static constexpr std::string_view storedName = "Wallet";
//       static constexpr auto storedFields() { return std::tuple{eng::nrbf::field("coins", &Wallet::coins)}; }
//   };
//
// The schema, the writer and the reader are all made from this one list
// (engine/serialization/NrbfRecord.hpp), so they cannot disagree on the
// order or the type of a member. Kept light: record headers include it.
#include <string_view>
#include <tuple>

namespace eng::nrbf {

template <class Record, class Member>
struct StoredField {
    using RecordType = Record;
    using MemberType = Member;
    std::string_view name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr StoredField<Record, Member> field(std::string_view name, Member Record::*member) {
    return {name, member};
}

}  // namespace eng::nrbf

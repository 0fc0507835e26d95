#pragma once

#include <QString>
#include <utility>
#include <variant>

namespace vo {

// What kind of failure it was, for a caller that acts on it rather than showing the words.
enum class Failure_Kind {
    None,          // no failure: the result has its value
    Other,         // the words say it all
    Not_Found,     // no such file or folder (a link that leads nowhere included)
    Not_Permitted, // the system refused the access
    Unreadable,    // it is there but could not be read whole
    Too_Large,     // larger than the bound the reader gave
    Invalid,       // read, but not what it should be (not XML, not a regular file, a bad value)
    Busy,          // another program or writer holds it
};

// Why something could not be done, in words that may reach the user, and of what kind. Only a
// Failure makes a Result an error, so a text that is the value is never taken for one that says
// why not.
struct Failure {
    explicit Failure(QString Why = QString(), Failure_Kind Of = Failure_Kind::Other)
        : Text(std::move(Why)), Kind(Of == Failure_Kind::None ? Failure_Kind::Other : Of) {}

    QString Text;
    Failure_Kind Kind;
};

// A value, or the words saying why there is none.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T Value) : Held(std::in_place_index<0>, std::move(Value)) {}
    Result(Failure Why) : Held(std::in_place_index<1>, std::move(Why)) {}

    bool Has_Value() const { return Held.index() == 0; }
    explicit operator bool() const { return Has_Value(); }

    // The value; asking an error for it throws std::bad_variant_access.
    T& operator*() & { return std::get<0>(Held); }
    const T& operator*() const& { return std::get<0>(Held); }
    T&& operator*() && { return std::get<0>(std::move(Held)); }
    T* operator->() { return &std::get<0>(Held); }
    const T* operator->() const { return &std::get<0>(Held); }

    // Why there is no value; empty when there is one.
    const QString& Error() const {
        static const QString None;
        const Failure* Why = std::get_if<1>(&Held);
        return Why ? Why->Text : None;
    }

    // The kind of the failure; None when there is a value.
    Failure_Kind Kind() const {
        const Failure* Why = std::get_if<1>(&Held);
        return Why ? Why->Kind : Failure_Kind::None;
    }

    // The failure, words and kind, to pass on.
    Failure Why() const { return Failure(Error(), Kind()); }

private:
    std::variant<T, Failure> Held;
};

// Done, or the words saying why not.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure Why) : Failed(Why.Kind), Reason(std::move(Why.Text)) {}

    bool Has_Value() const { return Failed == Failure_Kind::None; }
    explicit operator bool() const { return Has_Value(); }

    // Why it was not done; empty when it was.
    const QString& Error() const { return Reason; }
    Failure_Kind Kind() const { return Failed; }
    Failure Why() const { return Failure(Reason, Failed); }

private:
    Failure_Kind Failed = Failure_Kind::None;
    QString Reason;
};

using Status = Result<void>;

} // namespace vo

#pragma once
// "NetAddressDialog": where a caller finds the host, "host[:port]". The
// caller keeps the answer in its profile for the next game.

#include <string>

#include "platform/ui/Dialog.h"

class CNetAddressDialog : public platform::ui::Dialog {
public:
    static constexpr int kAddressEdit = 101;
    static constexpr int kMaxAddressLength = 255;

    explicit CNetAddressDialog(std::string address)
        : Dialog("NetAddressDialog")
        , m_address(std::move(address))
    {
    }

    void OnInitDialog() override;
    void OnDestroy() override;

    // Without blanks around it.
    const std::string& GetAddress() const { return m_address; }

private:
    std::string m_address;
};

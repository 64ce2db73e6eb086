#pragma once

#include <map>
#include <string>

// A kind of reward the player can be given in some amount. The name and description are localization
// keys for the reward dialog; an empty name means the grant shows no dialog.
class WProduct {
public:
    WProduct() = default;
    virtual ~WProduct() = default;
    WProduct(const WProduct&) = delete;
    WProduct& operator=(const WProduct&) = delete;

    virtual void apply(int amount) = 0;

    void setInfo(const std::string& name, const std::string& desc, const std::string& icon);
    std::string getName() const { return mName; }
    std::string getDesc() const { return mDesc; }
    std::string getIcon() const { return mIcon; }

private:
    std::string mName;
    std::string mDesc;
    std::string mIcon;
};

class WProductEnergy : public WProduct {
public:
    // Adds to the energy; the counter animates when the amount is not 0.
    void apply(int amount) override;
};

class WProductStars : public WProduct {
public:
    // Adds to the star balance and plays the "anim_star" animation.
    void apply(int amount) override;
};

// The one way rewards are granted: products by kind name ("energy", "stars").
class WProductManager {
public:
    WProductManager() = default;
    virtual ~WProductManager();
    WProductManager(const WProductManager&) = delete;
    WProductManager& operator=(const WProductManager&) = delete;

    void init();
    void registerDef();
    // Null when no product has that name.
    WProduct* getProduct(const std::string& name) const;

private:
    void clear();

    std::map<std::string, WProduct*> mProducts;
};

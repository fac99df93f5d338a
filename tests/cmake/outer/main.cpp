// Links against the game model from the outer project's build.
#include "model/String.h"

int main()
{
    String path("data/");
    path.StripTrailingChar('/');
    return path.str() == "data" ? 0 : 1;
}

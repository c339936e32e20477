-- 10^6 calls of a method of a script class on one instance.
local Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({}, Counter) end
function Counter:step(acc, k)
    return (acc + k) % 1000003
end

local function calls(n)
    local counter = Counter.new()
    local acc = 0
    for i = 0, n - 1 do
        acc = counter:step(acc, i)
    end
    return acc
end
print(calls(1000000))

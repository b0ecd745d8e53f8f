# The two set-up commands of the README, and the benchmarks.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test bench soak play clean

all: build

deps:
	@bash scripts/deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/featherfall_bench
	@$(BUILD)/featherfall_server_bench
	@$(BUILD)/featherfall_storage_bench

# Ten minutes of steady mixed load on PostgreSQL at 1,000,000 accounts: memory and p99 stay flat.
soak: build
	@$(BUILD)/featherfall_storage_bench --soak

play: build
	@bash scripts/play $(BUILD)

clean:
	@rm -rf $(BUILD)

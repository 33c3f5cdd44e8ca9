#!/bin/sh
# Runs a command in a network of its own, started in new network and mount namespaces (unshare
# --net --mount, as root): its loopback interface, a pair of linked Ethernet interfaces with
# 10.200.0.1 and 10.200.0.2 (IPv4 only, multicast capable: no name service of the machine answers
# there), and RESOLV_CONF in place of /etc/resolv.conf, seen by this command alone. Nothing of it
# outlives the command. The command's exit status is this script's.
#   with-own-network.sh RESOLV_CONF COMMAND [ARGUMENT...]
set -eu
resolv=$1
shift
ip link set lo up
ip link add tanvex0 type veth peer name tanvex1
# No IPv6 there: its addresses would come a moment after the links, and a web engine started
# meanwhile drops what it was loading as the network changes under it.
for link in tanvex0 tanvex1; do
  echo 1 >"/proc/sys/net/ipv6/conf/$link/disable_ipv6"
done
ip address add 10.200.0.1/24 dev tanvex0
ip address add 10.200.0.2/24 dev tanvex1
ip link set tanvex0 up
ip link set tanvex1 up
ip route add default via 10.200.0.2 dev tanvex0
mount --bind "$resolv" /etc/resolv.conf
exec "$@"
